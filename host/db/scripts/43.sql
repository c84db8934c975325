Select AAY02 From AAY1 Order By AAY01
