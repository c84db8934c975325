Select BAQ01 From BAQ1 Where BAQ02 = %s And BAQ01 <> %d
