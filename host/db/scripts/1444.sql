Select BBY01, BBY25, BBY05 From BBY1 Where BBY03 = '02' Order By BBY01 Limit 1
