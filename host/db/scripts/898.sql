Select FAA01, BCE01, FAA02, FAA05, FAA04 From FAA1
Where AAK01 = %d And FAA07 = 1 And FAA05 <= FAA04 And (BCE01 = %d Or (BCE01 = 0 And %d <> 1))
Order By BCE01 Desc, FAA01
