export { MIN_PASSWORD_LENGTH } from './signup.js';
