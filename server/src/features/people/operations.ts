import type { AreaOperations } from '../../graphql/feature.js';
import { peopleModule } from './peopleModule.js';

export const operations: AreaOperations = { modules: () => [peopleModule()] };
