// What other areas use of attendance: the printable code page, for the duty screens' post codes; the current term.
export { printHtml } from '@/core/ui/print';
export { qrPrintPage, dataUrlToBlob, type QrPrintPageParts } from './utils/qrPrintPage';
export { useSchoolTerm, type SchoolTerm } from './hooks/useSchoolTerm';
export { MATERIALIZE_DAY_ATTENDANCE } from './api/periodAttendanceBoard';
export { GateOfficersPanel, type GateNotify } from './components/GateOfficersPanel';
