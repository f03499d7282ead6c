export { notificationContent } from './notificationContent.js';
