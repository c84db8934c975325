Select BBP02 From BBP1 Order By BBP01
