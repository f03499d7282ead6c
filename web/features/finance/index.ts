// What other areas use of finance: the money formats and tones, the fees grid and one student's bill.
export {
  BILL_STATUS_LABELS,
  financeStudentName,
  formatAmount,
  formatNaira,
  invoiceTone,
  paymentTone,
} from './utils/money';
export { Fees, type FeesProps } from './components/Fees';
export { StudentBillDialog, type StudentBillDialogProps } from './components/StudentBillDialog';
export { useFinanceRecords } from './hooks/useFinanceRecords';
