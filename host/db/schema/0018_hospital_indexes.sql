-- Indexes for a hospital's volumes (a million patients, millions of stays):
-- the search by the pinyin initials of a name ("ABBRP Like 'WXM%'", a prefix: the index is
-- case-blind as LIKE is), and the admission list of one ward, which asks for the ward and the
-- statuses of a page (the bookings page only status 0) without reading the ward's other stays.
CREATE INDEX VAA1_Pinyin ON VAA1 (ABBRP COLLATE NOCASE);
DROP INDEX VAE1_Ward;
CREATE INDEX VAE1_Ward ON VAE1 (BCK01C, VAE44);
