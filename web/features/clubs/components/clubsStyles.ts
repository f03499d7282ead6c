import catalogue from '@/core/ui/lists/Catalogue.module.css';
import own from './Clubs.module.css';

/** The catalogue screens' shared look, with this area's own classes beside it. */
export const styles = { ...catalogue, ...own };
