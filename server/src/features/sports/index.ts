export { meetStandings, partsOf, SPORTS_ATHLETES, SPORTS_MEETS, SPORTS_RESULTS } from './sportsRecords.js';
export { castSportsVote } from './sportsVoteCategories.js';
