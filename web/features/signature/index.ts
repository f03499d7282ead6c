export { SignatureSetup } from './SignatureSetup';
