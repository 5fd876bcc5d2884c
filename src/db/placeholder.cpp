// The database layer: connection pool and the six operations over described records.
