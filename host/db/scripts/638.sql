Select BAK01, BAK05, BAK02, ABBRP From BAK1 Where BAK06 In ('D', 'M') And (BAK05 Like %0:s Or ABBRP Like %0:s Or BAK02 Like %0:s) Order By BAK02
