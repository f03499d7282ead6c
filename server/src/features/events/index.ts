export { announcementIds, announcementParentItem } from './announcements.js';
export { eventAnswer, isExamEntry, ownLive, ownSchool } from './eventRecords.js';
export { administrator, eventResolvers } from './events.js';
