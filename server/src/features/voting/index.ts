export { castVote } from './ballot.js';
