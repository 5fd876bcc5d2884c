-- Kept timetables. A version is one generated or edited timetable, never changed
-- once stored: an edit or a re-plan stores a new version naming its parent. A
-- publication makes a version the college's timetable from a term's first Monday;
-- the newest publication is the one in force.
--
-- The stored day schedules learn what a version's lesson may carry beyond the
-- described columns: which half of a split group it is for, and the teacher when
-- it is not the subject's own (a substitute). The described routes do not show them.
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS `timetableversion` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `id_parent` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `created` VARCHAR(32) NOT NULL DEFAULT '',            -- UTC, 2026-09-01T08:30:00Z
  `author` VARCHAR(255) NOT NULL DEFAULT '',
  `note` TEXT NOT NULL DEFAULT '',
  `mode` VARCHAR(16) NOT NULL DEFAULT '',
  `source` VARCHAR(8) NOT NULL DEFAULT '',
  `seed` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `weeks` INT UNSIGNED NOT NULL DEFAULT 1,
  `cut` BOOLEAN NOT NULL DEFAULT FALSE,
  `required` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `placed` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `fingerprint` VARCHAR(16) NOT NULL DEFAULT '',        -- of the input it was made from
  `inputs` MEDIUMTEXT NOT NULL DEFAULT '{}',            -- a short hash per group and teacher of that input
  `body` LONGTEXT NOT NULL DEFAULT '[]',                -- the weeks
  `pins` MEDIUMTEXT NOT NULL DEFAULT '[]',
  `report` LONGTEXT NOT NULL DEFAULT '{}',
  KEY `timetableversion_parent` (`id_parent`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `timetablepublication` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `id_version` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  `published_at` VARCHAR(32) NOT NULL DEFAULT '',       -- UTC, as `created`
  `published_by` VARCHAR(255) NOT NULL DEFAULT '',
  `term_start` VARCHAR(10) NOT NULL DEFAULT '',         -- the term's first Monday, 2026-09-07
  `term_weeks` INT UNSIGNED NOT NULL DEFAULT 0,
  `holidays` TEXT NOT NULL DEFAULT '[]',                -- ["2026-11-04", …]
  KEY `timetablepublication_version` (`id_version`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE `scheduleofgroup`
  ADD COLUMN IF NOT EXISTS `half` VARCHAR(3) NOT NULL DEFAULT 'ALL',
  ADD COLUMN IF NOT EXISTS `id_teacher` BIGINT UNSIGNED NOT NULL DEFAULT 0;
