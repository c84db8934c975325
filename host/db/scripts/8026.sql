-- Departments (the argument '01') or wards ('02') to transfer into.
Select BCK01, BCK03, BCK02, ABBRP, ABBRW From BCK1 Where BCK04 = Case %s When '01' Then 1 Else 2 End Order By BCK02
