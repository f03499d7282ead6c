export { toCsv } from './csvExport';
