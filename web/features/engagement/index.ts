/** What the engagement area shares: the documents the early-warning risk scoring reads. */
export { GET_ENGAGEMENT_OVERVIEW, GET_STUDENT_LAST_ACTIVE } from './api/engagement';
