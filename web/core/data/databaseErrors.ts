/** The failures of the database service itself: a call while nothing is open, a checkpoint refused. */

export const DB_NOT_INITIALISED_MESSAGE = 'DB not initialised — call DB.init() first';
export const DB_BUSY_MESSAGE = 'The database is busy. Try the backup again in a moment.';

/** A data operation before `init` or after `close`. */
export class DatabaseNotOpenError extends Error {
  readonly code = 'DB_NOT_INITIALISED';

  constructor() {
    super(DB_NOT_INITIALISED_MESSAGE);
    this.name = 'DatabaseNotOpenError';
  }
}

/** A checkpoint that could not run because another connection holds the database. */
export class DatabaseBusyError extends Error {
  readonly code = 'DB_BUSY';

  constructor() {
    super(DB_BUSY_MESSAGE);
    this.name = 'DatabaseBusyError';
  }
}
