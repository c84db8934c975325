Select c.ABU02, c.ABU04, c.ABU09, c.ABBRP, c.ABBRW From ABU1 p Join ABU1 c On c.ABU09 Like p.ABU09 || '%%' And c.ABU03 = p.ABU03 + %1:d Where p.ABU02 = %0:s Order By c.ABU04
