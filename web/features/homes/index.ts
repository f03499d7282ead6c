// The teacher's and the non-teaching staff member's homes show the same "Coming up" block.
export { Upcoming } from './components/Upcoming';
