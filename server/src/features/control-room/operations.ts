import type { AreaOperations } from '../../graphql/feature.js';
import { controlRoomModule } from './index.js';

export const operations: AreaOperations = { modules: () => [controlRoomModule()] };
