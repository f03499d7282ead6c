export { HistoryButton, type HistoryButtonProps } from './components/HistoryButton';
export {
  StudentRecordHistoryButton,
  type StudentRecordHistoryButtonProps,
} from './components/StudentRecordHistoryButton';
export type { LedgerEvent } from './api/ledgerOperations';
export { formatLedgerValue, describeLedgerActor } from './utils/ledgerText';
