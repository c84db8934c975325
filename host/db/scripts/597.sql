Select AAZ02 From AAZ1 Order By AAZ01
