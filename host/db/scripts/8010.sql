-- The stay's charges as the front page's fee classes: the account's total as 其他费 until the
-- charging side reports by class.
Select o.VAE01 As VAA07, c.ABA01, c.ABA02, Case When c.ABA01 = 12 Then o.VBO04 Else 0 End As RAI04
From VBO1 o Join ABA1 c
Where o.VAE01 = %d
Order By c.ABA01
