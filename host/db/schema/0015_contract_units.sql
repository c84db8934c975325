-- Contract units: a code names one category and one unit (the windows check it before they
-- store, the indexes keep two desks from storing the same code at once), and the units of a
-- category are read by its id.
CREATE UNIQUE INDEX BEC1_Code ON BEC1 (BEC02);
CREATE UNIQUE INDEX BAQ1_Code ON BAQ1 (BAQ02);
CREATE INDEX BAQ1_Category ON BAQ1 (BEC01);

-- The patient query of the patient list also finds a patient by the visit card swiped in its
-- window (就诊卡号, VAA65): a card names its holder, whatever the page, ward and registration
-- dates.
INSERT INTO Core_ReportQueryParams (ReportID, Seq, Name, Caption, DefaultValue) VALUES
    (1, 5, 'VAA65', '就诊卡号', '');
UPDATE Core_ReportQueries SET SQL =
'With p As (Select Cast(:BCK01 As Integer) As Ward, Cast(:Atype As Integer) As Atype,
                   NullIf(:BDate, '''') As BDate, NullIf(:EDate, '''') As EDate,
                   NullIf(Trim(:VAA65), '''') As Card)
Select a.VAA01, b.VAE01, b.VAE44, a.VAA04, a.VAA03, a.VAA05, a.ABW01, x.ABW02, a.VAA10, a.BDP02, a.ABC02, a.ABJ01,
       a.IAK05, b.IAA01, w.BCK03 As InWard, d.BCK03 As InDept, b.BCQ04B As BCQ04, b.VAE11, b.ABK02, b.VAE19,
       a.VAA12, a.ACC02, a.ABQ02, a.VAA31, a.VAA38, a.AAT02, a.ACM02, a.VAA15, a.VAA34, a.VAA33, a.BDX02, a.VAA47,
       a.VAA75, b.VAE26, a.VAA64, c.VAC46, b.VAE83, a.VAA61, a.VAA76, b.BCK01C,
       b.VAE11 As VAA73, b.VAE26 As VAA74, b.VAE19 As VAA56
From p, VAA1 a
Left Join VAE1 b On b.VAE01 = (Select Max(s.VAE01) From VAE1 s Where s.VAA01 = a.VAA01 And s.VAE44 In (1, 2, 3, 4, 6))
Left Join ABW1 x On x.ABW01 = a.ABW01
Left Join BCK1 w On w.BCK01 = b.BCK01C
Left Join BCK1 d On d.BCK01 = b.BCK01D
Left Join VAC1 c On c.VAC01 = a.VAA07
Where (p.Card Is Not Null And a.VAA65 = p.Card)
   Or (p.Card Is Null
       And (p.Atype = 0
            Or (p.Atype = 1 And b.VAE04 = 0 And b.VAE44 Between 1 And 4)
            Or (p.Atype = 2 And b.VAE44 = 6)
            Or (p.Atype = 3 And b.VAE01 Is Null)
            Or (p.Atype = 4 And b.VAE04 In (1, 2) And b.VAE44 Between 1 And 4))
       And (p.Ward Is Null Or p.Ward <= 0 Or p.Atype Not In (1, 2, 4) Or b.BCK01C = p.Ward)
       And (p.BDate Is Null Or a.VAA75 >= p.BDate)
       And (p.EDate Is Null Or a.VAA75 <= p.EDate))
Order By a.VAA75 Desc, a.VAA01 Desc'
WHERE Code = 'QM.S.QueryPatient';
