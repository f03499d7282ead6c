export { downloadCsv } from './csvExport';
