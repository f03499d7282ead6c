export { logMessage } from './messagingRecords.js';
