-- Writes a retry cannot double. A POST or PATCH under /api/ that carries an
-- Idempotency-Key stores its reply here in the same transaction as its write; a
-- repeat with the same key (of the same token) gets the stored reply instead of
-- running again. Keys live 24 hours; the service deletes expired ones.
SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS `idempotencykey` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `scope` VARCHAR(600) NOT NULL,                       -- the token's name and the key
  `fingerprint` VARCHAR(64) NOT NULL DEFAULT '',        -- of the method, path and body
  `created` BIGINT NOT NULL DEFAULT 0,                  -- Unix time of the first request
  `status` INT NOT NULL DEFAULT 0,
  `headers` TEXT NOT NULL DEFAULT '',                   -- "Name: value" lines of the reply
  `body` MEDIUMTEXT NOT NULL DEFAULT '',
  UNIQUE KEY `idempotencykey_scope` (`scope`),
  KEY `idempotencykey_created` (`created`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
