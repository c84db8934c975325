Select c.ABC02, c.ABC01, c.ABBRP, c.ABBRW From BDP1 p Join ABC1 c On c.ABC02 = p.ABC02 Where p.BDP02 = %s
