-- When each teacher cannot teach: one row per teacher, the set of pairs as the
-- JSON text the availability routes read and write,
-- {"Unavailable":[{"Week":"odd|even|both","Day":1..6,"Pairs":[1..11]}]}
-- (an empty "Pairs" is the whole day). A teacher without a row can teach at any time.
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS `teacheravailability` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `id_teacher` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `unavailable` TEXT NOT NULL DEFAULT '{"Unavailable":[]}',
  UNIQUE KEY `teacheravailability_teacher` (`id_teacher`),
  CONSTRAINT `teacheravailability_json` CHECK (JSON_VALID(`unavailable`))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
