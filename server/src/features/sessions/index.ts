export { endSchoolSessions, endSessions } from '../../shared/sessions.js';
