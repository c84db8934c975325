Select BCK01 From BCK1 Where BCK01 = %d And BCK05 = %s
