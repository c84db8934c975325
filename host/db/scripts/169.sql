Select BCK03 From BCK1 Where BCK01 = %d
