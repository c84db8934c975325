-- Credit of the demo stays: classes that count a guarantee in part, charge limits of the stays
-- with a guarantor, and those guarantors' guarantees.

-- Insured and cooperative-scheme patients get half a guarantee as credit.
UPDATE BDP1 SET BDP12 = 0.5 WHERE BDP07 = 1;

-- The stays whose credit was raised with a guarantor (0009): the guarantee on record, the
-- patient's summary of it and a limit on the stay's charges.
INSERT INTO VBN1 (VBN01, VAA01, VAA07, VBN04, VBN05, VBN06, VBN07, VBN10, VBN11, BCK02, BCK03)
SELECT w.VBW01, w.VAA01, w.VAE01, w.VBW10, w.VBW15, 0, w.VBW01, w.VBW08, datetime(w.VBW08, '+30 days'),
       (SELECT BCE02 FROM BCE1 WHERE BCE01 = w.BCE01), w.BCE03
FROM VBW1 w WHERE w.VBW10 IS NOT NULL;
UPDATE VAA1 SET VAA53 = (SELECT n.VBN04 FROM VBN1 n WHERE n.VAA01 = VAA1.VAA01 ORDER BY n.VBN01 DESC LIMIT 1),
                VAA54 = (SELECT n.VBN05 FROM VBN1 n WHERE n.VAA01 = VAA1.VAA01 ORDER BY n.VBN01 DESC LIMIT 1),
                VAA55 = 0
WHERE EXISTS (SELECT 1 FROM VBN1 n WHERE n.VAA01 = VAA1.VAA01);
UPDATE VAE1 SET BEP07 = 20000 WHERE VAE01 IN (SELECT VAA07 FROM VBN1);
