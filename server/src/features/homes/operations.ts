import type { AreaOperations } from '../../graphql/feature.js';
import { homesModule } from './homesModule.js';

export const operations: AreaOperations = { modules: () => [homesModule()] };
