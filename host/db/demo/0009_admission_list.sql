-- Credit changes of the demo stays in hospital: the class's alarm value raised once by the
-- admission desk, some with a guarantor.
INSERT INTO VBW1 (VBW01, VAA01, VAE01, BEP06A, BEP06B, BEP05A, BEP05B, BCE01, BCE03, VBW08, VBW10, VBW15, VBW14)
SELECT e.VAE01, e.VAA01, e.VAE01, 0, CASE WHEN e.VAE01 % 3 = 0 THEN 2000 ELSE 0 END,
       500, 1000, 51, '陈静', datetime(e.VAE11, '+1 day'),
       CASE WHEN e.VAE01 % 3 = 0 THEN '王大明' END, CASE WHEN e.VAE01 % 3 = 0 THEN 2000 END,
       CASE WHEN e.VAE01 % 3 = 0 THEN '家属担保' ELSE '费用较多，提高报警值' END
FROM VAE1 e WHERE e.VAE44 BETWEEN 2 AND 4 AND e.VAE01 % 2 = 0;
