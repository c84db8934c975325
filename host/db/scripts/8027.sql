-- Diagnoses of the kinds given as one list of quoted codes ('D','M').
Select BAK01, BAK02, BAK05, BAK06, ABBRP, ABBRW From BAK1 Where BAK06 In (%s) Order By BAK02
