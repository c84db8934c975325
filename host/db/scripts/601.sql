Select a.*, k.ACK02, a.VAA02 As VCB04, a.VBM04 As VBU14,
       Null As VBL03, Null As VBL14, Null As VBL13, Null As BAQ03B, Null As BBO02, Null As VBL11
From VAA1 a Left Join ACK1 k On k.ACK01 = a.ACK01
Where a.VAA01 = %d
