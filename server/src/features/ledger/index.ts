export { recordAcknowledgement } from './acknowledgements.js';
export { actorOf, recordLedgerEntry, studentOf } from './ledgerRecords.js';
export { writtenAs, writtenBeforeLedger } from './ledgerWriteModes.js';
export { followLedgerWrites } from './ledgerWrites.js';
