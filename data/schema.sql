-- The formula database read by the program (it only ever queries it).
CREATE TABLE options (value TEXT);
CREATE TABLE storm (
  id INTEGER PRIMARY KEY,
  province TEXT NOT NULL,
  city TEXT NOT NULL,
  type INTEGER NOT NULL,
  a1 TEXT, c TEXT, a1c TEXT, b TEXT, n TEXT,
  area TEXT, source TEXT NOT NULL, title TEXT, condition TEXT,
  prior INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE autocity (
  autocityid INTEGER PRIMARY KEY,
  province TEXT NOT NULL,
  city TEXT NOT NULL,
  calc_type INTEGER NOT NULL
);
CREATE TABLE substorm (
  autocityid INTEGER NOT NULL,
  repeatyear INTEGER NOT NULL,
  stormtime INTEGER NOT NULL,
  type INTEGER NOT NULL,
  storm REAL NOT NULL
);
CREATE INDEX storm_province_city_prior ON storm (province, city, prior);
CREATE INDEX autocity_province_city ON autocity (province, city);
CREATE INDEX substorm_key ON substorm (autocityid, repeatyear, stormtime);
