export { SCHOOL_ALERTS } from './alertRecords.js';
