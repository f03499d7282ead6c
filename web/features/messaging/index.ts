export { WhatsAppConsentPanel } from './components/WhatsAppConsentPanel';
