Declare @IAR01 int
Set @IAR01 = %d
Exec Insure_IAR1_Save @IAR01 out, %s
Select @IAR01 As IAR01
