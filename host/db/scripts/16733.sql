Select BCE02 As code From BCE1 Where BCE01 = %d
