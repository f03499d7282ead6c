import type { AreaOperations } from '../../graphql/feature.js';
import { votingModule } from './votingModule.js';

export const operations: AreaOperations = { modules: () => [votingModule()] };
