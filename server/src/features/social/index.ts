export { followMeet } from './meetPost.js';
export { postAnswer, postsOfSchool, SOCIAL_POSTS } from './socialRecords.js';
