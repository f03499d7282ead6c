import type { AreaOperations } from '../../graphql/feature.js';
import { homesModule } from './index.js';

export const operations: AreaOperations = { modules: () => [homesModule()] };
