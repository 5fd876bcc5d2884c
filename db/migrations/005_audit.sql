-- The audit trail: one record per create or update through the API, written in the
-- same transaction as the change: when, by which token, which row, the row before
-- and after (the API's JSON form; `before` empty for a creation), the request's id,
-- and for an undo the record it undid.
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS `auditrecord` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `created` VARCHAR(32) NOT NULL DEFAULT '',            -- UTC, 2026-09-01T08:30:00Z
  `author` VARCHAR(255) NOT NULL DEFAULT '',            -- the token's name; empty without a token
  `tablename` VARCHAR(64) NOT NULL DEFAULT '',
  `id_row` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `before` LONGTEXT NOT NULL DEFAULT '',
  `after` LONGTEXT NOT NULL DEFAULT '',
  `request` VARCHAR(64) NOT NULL DEFAULT '',
  `id_undone` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  -- One index only, for a row's history and the undo's check: every record costs
  -- each write it joins, and the listing reads newest first along the primary key.
  KEY `auditrecord_row` (`tablename`, `id_row`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
