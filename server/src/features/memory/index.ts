export { MEMORY_ENTRIES, MEMORY_LEADS, saveMemoryThread } from './memoryRecords.js';
export { sanitizeRichText } from './richText.js';
